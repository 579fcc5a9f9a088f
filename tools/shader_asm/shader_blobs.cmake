# The built-in shader blobs: the programs of engine/graphics/shaders assembled and packed
# at build time by the shader assembler into a C++ source of the given target. The
# assembler is a host program: in the native tree it is a target of the tree itself; the
# Windows tree builds it with the host compiler in a sub-build of its own (host-tools/).
function(zv_add_shader_blobs target)
  set(shader_dir ${PROJECT_SOURCE_DIR}/engine/graphics/shaders)
  file(GLOB shader_sources CONFIGURE_DEPENDS ${shader_dir}/*.asm)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/shader_blob_data.cpp)
  if(CMAKE_CROSSCOMPILING)
    include(ExternalProject)
    set(host_dir ${CMAKE_BINARY_DIR}/host-tools)
    set(assembler ${host_dir}/tools/shader_asm/shader_asm)
    if(NOT TARGET zv_host_tools)
      ExternalProject_Add(zv_host_tools
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${host_dir}
        CMAKE_ARGS -DZV_HOST_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZV_SANITIZE=OFF
                   -DCMAKE_C_COMPILER=cc -DCMAKE_CXX_COMPILER=c++
        BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target shader_asm
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${assembler})
    endif()
    set(depends zv_host_tools ${assembler})
  else()
    set(assembler $<TARGET_FILE:shader_asm>)
    set(depends shader_asm)
  endif()
  add_custom_command(OUTPUT ${output}
    COMMAND ${assembler} --blobs ${shader_dir} ${output}
    DEPENDS ${depends} ${shader_sources}
    COMMENT "Assembling the built-in shaders")
  target_sources(${target} PRIVATE ${output})
endfunction()
