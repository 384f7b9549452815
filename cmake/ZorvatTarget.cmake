# Shared settings for every Zorvat library and executable.
function(zorvat_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
endfunction()

# zorvat_library(NAME DIR [PCH header...])
# A layer library whose sources are every .cpp/.h in its folder; public headers are
# included as <layer/Header.h> through the parent "src" folder.
function(zorvat_library name)
  cmake_parse_arguments(ARG "" "" "PCH" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  zorvat_warnings(${name})
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  endif()
endfunction()
