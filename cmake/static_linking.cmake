# How net_tree is linked. A fully static program starts without the dynamic loader: no shared
# objects to map and no symbols to resolve, which is most of a short run's start. The program
# needs nothing that only a shared C library gives (no name service lookups, no loaded modules):
# it spawns /bin/sh, reads the environment, asks the terminal and locks a file.
include(CheckCXXSourceCompiles)

# True when this compiler can link a C++ program with -static (the static C library is there).
function(net_tree_check_static_link result)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static)
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles(
    "#include <string>
     int main(int argc, char**) { return static_cast<int>(std::string(argc, 'x').size()); }"
    ${result})
endfunction()

# Why `target` is not linked fully statically, or empty when it can be.
function(net_tree_why_not_static out)
  if(NOT NET_TREE_STATIC)
    set(${out} "NET_TREE_STATIC is OFF" PARENT_SCOPE)
  elseif(NET_TREE_FUZZ OR "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}" MATCHES "-fsanitize")
    # The sanitizer runtimes hook into the dynamic loader and cannot be linked statically.
    set(${out} "sanitizers are on" PARENT_SCOPE)
  else()
    net_tree_check_static_link(NET_TREE_CAN_LINK_STATICALLY)
    if(NOT NET_TREE_CAN_LINK_STATICALLY)
      set(${out} "this platform cannot link a C++ program with -static" PARENT_SCOPE)
    else()
      set(${out} "" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# Debug builds stay dynamic even so: valgrind's memory checker watches malloc and free only in a
# program that loads the C library, and the end-to-end cases run the debug binary under it.
function(net_tree_choose_linking target)
  net_tree_why_not_static(not_static)
  if(NET_TREE_STATIC_RUNTIME)
    set(runtime -static-libstdc++ -static-libgcc)
  else()
    set(runtime "")
  endif()
  if(not_static STREQUAL "")
    target_link_options(${target} PRIVATE "$<IF:$<CONFIG:Debug>,${runtime},-static>")
    if(CMAKE_CONFIGURATION_TYPES)
      message(STATUS "net_tree: linked fully statically, except in Debug builds")
    elseif(CMAKE_BUILD_TYPE STREQUAL "Debug")
      message(STATUS "net_tree: not linked fully statically in this Debug build")
    else()
      message(STATUS "net_tree: linked fully statically")
    endif()
  else()
    target_link_options(${target} PRIVATE ${runtime})
    message(STATUS "net_tree: not linked fully statically: ${not_static}")
  endif()
endfunction()
