/*
 * Hands the arguments to net_tree::Main and returns its result as the exit status.
 */
#include "driver/real_platform.h"

int main(int argc, char** argv) { return net_tree::Main(argc, argv); }
