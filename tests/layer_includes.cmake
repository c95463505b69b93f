# Compiles one-line sources, each including one header, with the include path of a layer's library:
# a header of the layer or of a layer below it compiles, one above it or beside it is not found.
# Run as `cmake -P` with COMPILER, STANDARD (its C++20 option), WORK (a scratch folder) and, for
# each layer, INCLUDES_<layer>: that library's include directories joined by "|".

# layer, header, whether the layer sees it
set(cases
  "platform platform/platform.h sees"
  "platform core/settings.h blind"
  "platform platform/host/files/unique_fd.h blind"
  "platform platform/pc/memory_pc.h blind"
  "platform_host platform/host/processes/host_platform.h sees"
  "platform_host core/settings.h blind"
  "platform_host platform/pc/memory_pc.h blind"
  "platform_pc platform/pc/memory_pc.h sees"
  "platform_pc core/settings.h blind"
  "platform_pc platform/host/files/unique_fd.h blind"
  "core core/settings_save.h sees"
  "core dirdata/entries.h blind"
  "core screen/text_screen.h blind"
  "core platform/host/files/unique_fd.h blind"
  "dirdata dirdata/entries.h sees"
  "dirdata screen/text_screen.h blind"
  "dirdata output/output.h blind"
  "screen screen/menus.h sees"
  "screen dirdata/entries.h blind"
  "screen output/output.h blind"
  "output output/report_output.h sees"
  "output listing/listing.h blind"
  "output summary/summary.h blind"
  "listing listing/listing.h sees"
  "listing summary/summary.h blind"
  "listing app/run.h blind"
  "summary summary/summary.h sees"
  "summary listing/listing.h blind"
  "summary app/run.h blind"
  "app app/run_sequence.h sees"
  "app platform/host/processes/host_platform.h blind"
  "app platform/pc/memory_pc.h blind"
  "app builds/run_on_host.h blind"
  "builds platform/host/processes/host_platform.h sees"
  "builds app/run.h sees"
  "builds platform/pc/memory_pc.h blind")

file(MAKE_DIRECTORY ${WORK})
set(failures 0)
set(number 0)
foreach(case IN LISTS cases)
  separate_arguments(fields UNIX_COMMAND "${case}")
  list(GET fields 0 layer)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  if(NOT DEFINED INCLUDES_${layer})
    message(FATAL_ERROR "no include directories given for the layer ${layer}")
  endif()
  string(REPLACE "|" ";" directories "${INCLUDES_${layer}}")
  list(TRANSFORM directories PREPEND -I)
  math(EXPR number "${number} + 1")
  set(source ${WORK}/${number}_${layer}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} ${STANDARD} -fsyntax-only ${directories} ${source}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # GCC and clang word a missing header differently.
  string(REPLACE "." "\\." pattern "${header}")
  if(output MATCHES "${pattern}: No such file|'${pattern}' file not found")
    set(found blind)
  elseif(status EQUAL 0)
    set(found sees)
  else()
    set(found "fails otherwise")
  endif()
  if(NOT found STREQUAL expected)
    message(SEND_ERROR "${layer} including ${header}: expected ${expected}, got ${found}\n${output}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of ${number} includes were not as the layers allow")
endif()
message(STATUS "layers: ${number} includes compiled as the layers allow")
