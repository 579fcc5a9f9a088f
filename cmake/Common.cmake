# Compiler settings shared by every target, and the helpers that turn the folder
# conventions into targets:
#   <dir>/*.cpp           platform-neutral sources, built in both trees
#   <dir>/win32/*.cpp     Windows-only sources
#   <dir>/posix/*.cpp     the POSIX side of a platform seam (native tree only)
# and the same again in each role folder of a subsystem (engine/core/base, game/model/books...).

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Source files are UTF-8; narrow literals must reach the program as Shift-JIS.
  add_compile_options(-finput-charset=UTF-8 -fexec-charset=CP932)
  set(ZV_SJIS_LITERALS ON)
else()
  # clang only knows UTF-8 execution: used for the libFuzzer build alone,
  # where the messages' encoding does not matter.
  set(ZV_SJIS_LITERALS OFF)
endif()
add_compile_options(-Wall -Wextra)

# Compiles go through ccache when it is installed. Paths below the source folder are cached
# relative to it, so a fresh clone of the project (CI's, another worktree's) reuses what
# an earlier clone compiled.
option(ZV_CCACHE "Compile through ccache when it is installed" ON)
if(ZV_CCACHE)
  find_program(ZV_CCACHE_PROGRAM ccache)
  if(ZV_CCACHE_PROGRAM)
    # The tests' precompiled header is cached too: the .gch is hashed by its contents, and
    # its fresh time stamps are no reason to compile again.
    set(zv_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
                    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
                    ${ZV_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${zv_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${zv_launcher})
  endif()
endif()

option(ZV_LIBFUZZER "Build the fuzz targets as libFuzzer programs (clang)" OFF)

if(ZV_LIBFUZZER)
  # Coverage for everything the fuzz targets reach; the targets themselves add -fsanitize=fuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32 AND CMAKE_CROSSCOMPILING)
  # Windows programs (tests among them) run under Wine in the tree's own environment.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh --tree ${CMAKE_BINARY_DIR})
endif()

if(WIN32)
  add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX)
elseif(ZV_THREAD_SANITIZER)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(ZV_SANITIZE AND NOT ZV_LIBFUZZER)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

# zv_add_subsystem(<target> DIR <dir> [SUBDIRS <folders...>] [DEPS <targets...>] [WIN32_LIBS <libs...>])
# A static library from the sources of the folder and of its role folders (SUBDIRS, each
# with its own win32/ and posix/); an interface library while there are none.
function(zv_add_subsystem target)
  cmake_parse_arguments(A "UNITY" "DIR" "SUBDIRS;DEPS;WIN32_LIBS;NATIVE_LIBS" ${ARGN})
  set(srcs)
  foreach(sub "" ${A_SUBDIRS})
    if(sub STREQUAL "")
      set(dir ${PROJECT_SOURCE_DIR}/${A_DIR})
    else()
      set(dir ${PROJECT_SOURCE_DIR}/${A_DIR}/${sub})
    endif()
    file(GLOB common CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    if(WIN32)
      file(GLOB plat CONFIGURE_DEPENDS ${dir}/win32/*.cpp ${dir}/win32/*.c)
    else()
      file(GLOB plat CONFIGURE_DEPENDS ${dir}/posix/*.cpp ${dir}/posix/*.c)
    endif()
    list(APPEND srcs ${common} ${plat})
    # Batches never mix a folder's portable files with its platform files, so that the
    # system headers' macros (a LoadImage that is really LoadImageA) never reach the
    # portable ones.
    foreach(kind common plat)
      set(n 0)
      foreach(file ${${kind}})
        math(EXPR batch "${n} / 8")
        set_source_files_properties(${file} PROPERTIES UNITY_GROUP "${sub}_${kind}_${batch}")
        math(EXPR n "${n} + 1")
      endforeach()
    endforeach()
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    # UNITY: eight files of a folder compile as one unit, so that the headers they share
    # are parsed once, not eight times (the gain is large where files are many and small,
    # none where a few files hold heavy templates). Names in the files' anonymous
    # namespaces must then differ.
    if(A_UNITY)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
      if(WIN32)
        # In a batch of platform files, one file's windows.h can come before another's
        # winsock2.h; mingw-w64 takes the two in that order too, and only warns (#warning).
        target_compile_options(${target} PRIVATE -Wno-cpp)
      endif()
    endif()
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${A_DEPS})
    if(WIN32)
      target_link_libraries(${target} PUBLIC ${A_WIN32_LIBS})
    else()
      target_link_libraries(${target} PUBLIC ${A_NATIVE_LIBS})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  endif()
endfunction()
