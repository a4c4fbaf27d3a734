#include "driver/command_line.h"

int main(int argc, char** argv) { return net_tree::Main(argc, argv); }
