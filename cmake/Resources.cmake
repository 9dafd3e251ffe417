# The executable's resources and the step that finishes the linked image.
#
#   forms_add_resources(target)  gives `target` the five resources of resources/Program.rc: the
#                                icon images and group that iconbuild draws from the pixel maps
#                                of resources/icon, and the version block that versionblock
#                                writes from resources/Version.txt. It also links `target`
#                                with the image version of that file version's first two
#                                numbers (see forms_image_version).
#   forms_fix_image(target)      runs imagefix on the linked file: resource code pages 1200,
#                                nothing behind the last section, header checksum.
#
# The cross build runs the host build's tools (FORMS_HOST_BIN, see forms_host_tool).

set(FORMS_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../resources)

function(forms_resource_bytes out_dir)
  forms_host_tool(iconbuild iconbuild)
  forms_host_tool(versionblock versionblock)
  set(icons ${FORMS_RESOURCE_DIR}/icon)
  set(images ${out_dir}/icon-30001.bin ${out_dir}/icon-30002.bin ${out_dir}/icon-30003.bin)
  add_custom_command(
    OUTPUT ${images} ${out_dir}/icon-group.bin
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${iconbuild} ${out_dir} 30001:1:${icons}/Icon32Mono.txt 30002:4:${icons}/Icon32.txt
            30003:4:${icons}/Icon16.txt
    DEPENDS ${iconbuild} ${icons}/Icon32Mono.txt ${icons}/Icon32.txt ${icons}/Icon16.txt
    COMMENT "Drawing the application icon"
    VERBATIM)
  add_custom_command(
    OUTPUT ${out_dir}/version.bin
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${versionblock} ${FORMS_RESOURCE_DIR}/Version.txt ${out_dir}/version.bin
    DEPENDS ${versionblock} ${FORMS_RESOURCE_DIR}/Version.txt
    COMMENT "Writing the version block"
    VERBATIM)
endfunction()

function(forms_add_resources target)
  if(NOT CMAKE_RC_COMPILER)
    message(FATAL_ERROR "forms_add_resources needs the resource compiler (CMAKE_RC_COMPILER)")
  endif()
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
  forms_resource_bytes(${out_dir})
  set(object ${out_dir}/Program.res.o)
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${CMAKE_RC_COMPILER} -O coff -I ${out_dir} -i ${FORMS_RESOURCE_DIR}/Program.rc
            -o ${object}
    DEPENDS ${FORMS_RESOURCE_DIR}/Program.rc ${out_dir}/icon-30001.bin ${out_dir}/icon-30002.bin
            ${out_dir}/icon-30003.bin ${out_dir}/icon-group.bin ${out_dir}/version.bin
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)
  set_source_files_properties(${object} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${target} PRIVATE ${object})
  forms_image_version(${target})
endfunction()

# The header's image version: major and minor of the version block's file version. CMake's
# link rule passes --major/--minor-image-version from the target's VERSION (0.0 when unset)
# behind the link options, and VERSION would also rename an executable to name-1.0 with a
# symbolic link; so the flag goes in with the libraries, which stand last, and the last wins.
function(forms_image_version target)
  file(STRINGS ${FORMS_RESOURCE_DIR}/Version.txt line REGEX "^file-version ")
  if(NOT line MATCHES "^file-version ([0-9]+)\\.([0-9]+)\\.")
    message(FATAL_ERROR "resources/Version.txt states no file-version")
  endif()
  target_link_libraries(${target} PRIVATE
    "-Wl,--major-image-version,${CMAKE_MATCH_1},--minor-image-version,${CMAKE_MATCH_2}")
endfunction()

function(forms_fix_image target)
  forms_host_tool(imagefix imagefix)
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${imagefix} $<TARGET_FILE:${target}>
    COMMENT "Finishing the image of ${target}"
    VERBATIM)
endfunction()
