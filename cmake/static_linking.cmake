# How net_tree is linked. A static PIE starts without the dynamic loader: no shared objects to
# map and no symbols to resolve, which is most of a short run's start; yet it still loads at a
# random address and its relocations turn read-only before main (RELRO, BIND_NOW), the
# protections a distribution expects of every program it ships. The program needs nothing that
# only a shared C library gives (no name service lookups, no loaded modules): it spawns /bin/sh,
# reads the environment, asks the terminal and locks a file.
#
# The packager's CMAKE_EXE_LINKER_FLAGS come first on the link line and are kept: -pie (as
# Debian's hardening flags give it) agrees with a static PIE; a link kind of their own (-static,
# -no-pie, ...) or a relaxed -z option makes net_tree add none of its own of that kind.
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

# True when this compiler can link a C++ program as a static PIE (the static C library is there
# and was built for it).
function(net_tree_check_static_pie result)
  set(CMAKE_REQUIRED_FLAGS -fPIE)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles(
    "#include <string>
     int main(int argc, char**) { return static_cast<int>(std::string(argc, 'x').size()); }"
    ${result})
endfunction()

# The packager's linker flags, for every build type this tree builds.
function(net_tree_packager_link_flags out)
  set(flags " ${CMAKE_EXE_LINKER_FLAGS} ")
  if(CMAKE_BUILD_TYPE)
    string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
    string(APPEND flags "${CMAKE_EXE_LINKER_FLAGS_${type}} ")
  endif()
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

# Why net_tree is not linked as a static PIE, or empty when it is.
function(net_tree_why_not_static out)
  net_tree_packager_link_flags(packager_flags)
  if(NOT NET_TREE_STATIC)
    set(${out} "NET_TREE_STATIC is OFF" PARENT_SCOPE)
  elseif(NET_TREE_FUZZ OR "${CMAKE_CXX_FLAGS} ${packager_flags}" MATCHES "-fsanitize")
    # The sanitizer runtimes hook into the dynamic loader and cannot be linked statically.
    set(${out} "sanitizers are on" PARENT_SCOPE)
  elseif(packager_flags MATCHES " -(static|static-pie|no-pie|shared|nostdlib) ")
    set(${out} "CMAKE_EXE_LINKER_FLAGS choose the link kind" PARENT_SCOPE)
  else()
    net_tree_check_static_pie(NET_TREE_CAN_LINK_STATIC_PIE)
    if(NOT NET_TREE_CAN_LINK_STATIC_PIE)
      set(${out} "this platform cannot link a C++ program with -static-pie" PARENT_SCOPE)
    else()
      set(${out} "" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# Decides the link before any target is made: the objects of a PIE, static or not, must all be
# compiled as position-independent code for an executable (many compilers do so by default).
# Call it in the top directory, before the targets' directories are added; sets
# net_tree_link_static_pie there.
macro(net_tree_decide_linking)
  net_tree_why_not_static(net_tree_not_static)
  if(net_tree_not_static STREQUAL "")
    set(net_tree_link_static_pie ON)
  else()
    set(net_tree_link_static_pie OFF)
  endif()
  add_compile_options(-fPIE)
endmacro()

# RELRO and BIND_NOW, unless the packager's flags relax them.
function(net_tree_add_hardening target)
  net_tree_packager_link_flags(packager_flags)
  if(packager_flags MATCHES "-z[, ]*(norelro|lazy)")
    message(STATUS "net_tree: RELRO and BIND_NOW as CMAKE_EXE_LINKER_FLAGS have them")
    return()
  endif()
  check_linker_flag(CXX "-Wl,-z,relro,-z,now" NET_TREE_LINKER_HAS_RELRO_NOW)
  if(NET_TREE_LINKER_HAS_RELRO_NOW)
    target_link_options(${target} PRIVATE "-Wl,-z,relro,-z,now")
  endif()
endfunction()

# Debug builds stay dynamic even so: valgrind's memory checker watches malloc and free only in a
# program that loads the C library, and the end-to-end cases run the debug binary under it.
function(net_tree_choose_linking target)
  if(NET_TREE_STATIC_RUNTIME)
    set(runtime -static-libstdc++ -static-libgcc)
  else()
    set(runtime "")
  endif()
  net_tree_add_hardening(${target})
  # A dynamic net_tree is a PIE too, unless the packager's flags choose the link kind.
  net_tree_packager_link_flags(packager_flags)
  if(NOT packager_flags MATCHES " -(static|static-pie|no-pie|shared|nostdlib) ")
    list(APPEND runtime -pie)
  endif()
  if(net_tree_link_static_pie)
    target_link_options(${target} PRIVATE "$<IF:$<CONFIG:Debug>,${runtime},-static-pie>")
    if(CMAKE_CONFIGURATION_TYPES)
      message(STATUS "net_tree: linked as a static PIE, except in Debug builds")
    elseif(CMAKE_BUILD_TYPE STREQUAL "Debug")
      message(STATUS "net_tree: not linked statically in this Debug build")
    else()
      message(STATUS "net_tree: linked as a static PIE")
    endif()
  else()
    target_link_options(${target} PRIVATE ${runtime})
    message(STATUS "net_tree: not linked statically: ${net_tree_not_static}")
  endif()
endfunction()
