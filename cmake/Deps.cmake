# Third-party libraries. Natively they come from Debian's -dev packages; for the
# Windows tree they are static builds in ZV_WIN_DEPS_PREFIX made by scripts/build-win-deps.sh.
# Debian's ogg/vorbis/theora ship no CMake package files, so they are found by hand,
# which serves both trees alike.

if(WIN32)
  if(NOT ZV_WIN_DEPS_PREFIX)
    message(FATAL_ERROR "ZV_WIN_DEPS_PREFIX is not set: run scripts/build-win-deps.sh and pass its prefix")
  endif()
  list(PREPEND CMAKE_PREFIX_PATH ${ZV_WIN_DEPS_PREFIX})
  # FindZLIB would otherwise prefer the DLL import library and make the program need zlib1.dll.
  set(ZLIB_USE_STATIC_LIBS ON)
endif()

find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

function(zv_find_plain_lib target header lib)
  find_path(${target}_INCLUDE_DIR ${header})
  find_library(${target}_LIBRARY NAMES ${lib})
  if(NOT ${target}_INCLUDE_DIR OR NOT ${target}_LIBRARY)
    message(FATAL_ERROR "${lib} not found (header ${header})")
  endif()
  add_library(zv::${target} UNKNOWN IMPORTED GLOBAL)
  set_target_properties(zv::${target} PROPERTIES
    IMPORTED_LOCATION ${${target}_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${${target}_INCLUDE_DIR})
endfunction()

zv_find_plain_lib(ogg ogg/ogg.h ogg)
zv_find_plain_lib(vorbis vorbis/codec.h vorbis)
zv_find_plain_lib(vorbisfile vorbis/vorbisfile.h vorbisfile)
# libtheora's decoder interface; its encoder only serves the tests, which make their own movies.
zv_find_plain_lib(theoradec theora/theoradec.h theoradec)
zv_find_plain_lib(theoraenc theora/theoraenc.h theoraenc)
# The encoder only serves the tests, which make their own Ogg Vorbis sounds.
zv_find_plain_lib(vorbisenc vorbis/vorbisenc.h vorbisenc)
set_property(TARGET zv::vorbis APPEND PROPERTY INTERFACE_LINK_LIBRARIES zv::ogg)
set_property(TARGET zv::vorbisfile APPEND PROPERTY INTERFACE_LINK_LIBRARIES zv::vorbis)
set_property(TARGET zv::vorbisenc APPEND PROPERTY INTERFACE_LINK_LIBRARIES zv::vorbis)
set_property(TARGET zv::theoradec APPEND PROPERTY INTERFACE_LINK_LIBRARIES zv::ogg)
set_property(TARGET zv::theoraenc APPEND PROPERTY INTERFACE_LINK_LIBRARIES zv::theoradec)

if(BUILD_TESTING)
  find_package(GTest REQUIRED)
  if(NOT WIN32 AND ZV_BENCHMARKS)
    find_package(benchmark REQUIRED)
  endif()
endif()
