// The one source of net_tree_test_pch, the target that compiles GoogleTest's precompiled header
// for every test target: CMake makes a target's precompiled header only for a target with a
// source of its own. Named as a test source, it stays out of clang-tidy's run over the
// program's sources, as the other users of the precompiled header do.
