# Each source folder is a layer and one static library. A layer compiles against an include root of
# its own in the build tree that holds links to its own folder only; linking a lower layer brings
# that layer's root along, so a layer sees its own headers and those below it, and an include of a
# header above it or beside it does not compile. The source root is never on an include path.
#
#   platform -> core -> dirdata, screen -> output -> listing, summary -> app
#   platform -> platform/host (the Linux host: the programs)
#   platform -> platform/pc (the in-memory PC: tests, fuzzers and benchmarks)

set(DIRKA_LAYER_ROOTS ${PROJECT_BINARY_DIR}/layers)

# The include root of a layer whose folder is `folder` (relative to the source root).
function(dirka_layer_root layer folder)
  set(link ${DIRKA_LAYER_ROOTS}/${layer}/${folder})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
endfunction()

# The platform's interfaces share their folder with the host and the in-memory PC, which no layer
# above may see: its root links each header on its own.
file(GLOB DIRKA_PLATFORM_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/*.h)
file(MAKE_DIRECTORY ${DIRKA_LAYER_ROOTS}/platform/platform)
foreach(header ${DIRKA_PLATFORM_HEADERS})
  get_filename_component(name ${header} NAME)
  file(CREATE_LINK ${header} ${DIRKA_LAYER_ROOTS}/platform/platform/${name} SYMBOLIC)
endforeach()
dirka_layer_root(platform_host platform/host)
dirka_layer_root(platform_pc platform/pc)
foreach(layer core dirdata screen output listing summary app builds)
  dirka_layer_root(${layer} ${layer})
endforeach()

# Each layer: its sources and the layers right below it.
set(DIRKA_LAYERS platform platform_host platform_pc core dirdata screen output listing summary app)
set(DIRKA_LAYER_SOURCES_platform ${DIRKA_PLATFORM_SOURCES})
set(DIRKA_LAYER_SOURCES_platform_host ${DIRKA_HOST_SOURCES})
set(DIRKA_LAYER_SOURCES_platform_pc ${DIRKA_PC_SOURCES})
set(DIRKA_LAYER_BELOW_platform_host platform)
set(DIRKA_LAYER_BELOW_platform_pc platform)
set(DIRKA_LAYER_BELOW_core platform)
set(DIRKA_LAYER_BELOW_dirdata core)
set(DIRKA_LAYER_BELOW_screen core)
set(DIRKA_LAYER_BELOW_output dirdata screen)
set(DIRKA_LAYER_BELOW_listing output)
set(DIRKA_LAYER_BELOW_summary output)
set(DIRKA_LAYER_BELOW_app listing summary)
foreach(layer core dirdata screen output listing summary app)
  string(TOUPPER ${layer} upper)
  set(DIRKA_LAYER_SOURCES_${layer} ${DIRKA_${upper}_SOURCES})
endforeach()

# Makes every layer as the library `<prefix><layer>`, each also linking `usage` (compile options
# of the whole tree, or nothing), so that the fuzz build can compile the same layers instrumented.
function(dirka_add_layers prefix usage)
  foreach(layer ${DIRKA_LAYERS})
    set(target ${prefix}${layer})
    set(sources ${DIRKA_LAYER_SOURCES_${layer}})
    list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${DIRKA_LAYER_ROOTS}/${layer})
    foreach(below ${DIRKA_LAYER_BELOW_${layer}})
      target_link_libraries(${target} PUBLIC ${prefix}${below})
    endforeach()
    if(usage)
      target_link_libraries(${target} PUBLIC ${usage})
    endif()
  endforeach()
  # A large directory is read by several threads at once.
  target_link_libraries(${prefix}platform_host PUBLIC Threads::Threads)
endfunction()
