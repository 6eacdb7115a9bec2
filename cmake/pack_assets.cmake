# krv_pack(NAME KIND SOURCE [packer options...])
#
# Packs one asset (a path relative to the project root) into the generated
# header assets/NAME.h, which defines asset::NAME. KIND and the options are
# those of the packer (tools/packer): rows, planar, palette or text. The
# headers land in KRV_GENERATED_DIR; krv_show_assets builds them all.
set(KRV_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

function(krv_pack name kind source)
  set(output ${KRV_GENERATED_DIR}/assets/${name}.h)
  set(depends ${PROJECT_SOURCE_DIR}/${source})
  set(arguments ${ARGN})
  list(FIND arguments --glyphs glyphs_at)
  if(NOT glyphs_at EQUAL -1)
    math(EXPR glyphs_at "${glyphs_at} + 1")
    list(GET arguments ${glyphs_at} glyph_map)
    list(APPEND depends ${PROJECT_SOURCE_DIR}/${glyph_map})
  endif()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KRV_GENERATED_DIR}/assets
    COMMAND packer ${kind} ${source} ${arguments} --name ${name} --output ${output}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DEPENDS packer ${depends}
    COMMENT "Packing ${source} as ${name}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY KRV_PACKED_ASSETS ${output})
endfunction()
