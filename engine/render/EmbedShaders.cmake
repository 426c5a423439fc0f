# Turns the GLSL programs under assets/shaders/ into one C++ source, so the game carries its
# shaders inside the binary and never fails for a missing shader file.
# Usage: cmake -DOUT=<generated .cpp> -DSHADERS=<a;b;c> -P EmbedShaders.cmake
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/WriteIfChanged.cmake")
set(body "")
list(SORT SHADERS)
foreach(file IN LISTS SHADERS)
  get_filename_component(stem "${file}" NAME_WE)
  file(READ "${file}" text)
  string(FIND "${text}" ")orvanta_glsl\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} contains the embedding delimiter )orvanta_glsl\"")
  endif()
  string(APPEND body "    {\"${stem}\", R\"orvanta_glsl(${text})orvanta_glsl\"},\n")
endforeach()
list(LENGTH SHADERS count)
set(content "// Generated from assets/shaders/*.glsl by engine/render/EmbedShaders.cmake. Do not edit.
#include \"engine/render/ShaderLibrary.h\"

namespace engine::detail {

const EmbeddedShaderFile kEmbeddedShaderFiles[] = {
${body}};
const int kEmbeddedShaderFileCount = ${count};

}  // namespace engine::detail
")
write_if_changed("${OUT}" "${content}")
