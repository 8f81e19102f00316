# The layers of the program, from the bottom up. Each is one static library,
# vorlix_<layer>, built from the .cpp files of its folder under src/ (less the
# folders of the layers inside it), and each may use only the layers it
# names here: its headers as well as its sources, which the layer check
# (LayerCheck.cmake) reads at every build. The platform code for Linux and
# the in-memory platform for tests sit on common alone; the in-memory one is
# linked only by tests, fuzz targets and benchmarks.
set(VORLIX_LAYERS common dates files screen forms purge linux memory)

set(VORLIX_LAYER_common_DIR common)
set(VORLIX_LAYER_common_USES "")
set(VORLIX_LAYER_dates_DIR dates)
set(VORLIX_LAYER_dates_USES common)
set(VORLIX_LAYER_files_DIR files)
set(VORLIX_LAYER_files_USES common)
set(VORLIX_LAYER_screen_DIR screen)
set(VORLIX_LAYER_screen_USES dates common)
set(VORLIX_LAYER_forms_DIR forms)
set(VORLIX_LAYER_forms_USES screen dates common)
set(VORLIX_LAYER_purge_DIR purge)
set(VORLIX_LAYER_purge_USES forms screen files dates common)
set(VORLIX_LAYER_linux_DIR common/platform/linux)
set(VORLIX_LAYER_linux_USES common)
set(VORLIX_LAYER_memory_DIR common/platform/memory)
set(VORLIX_LAYER_memory_USES common)

# The entry point of the program, the one file that puts the Linux platform
# under the purge program; it is no library.
set(VORLIX_LAYER_program_DIR purge/main.cpp)
set(VORLIX_LAYER_program_USES purge forms screen files dates common linux)

# The layer that a path under src/ (a file, or what an include names)
# belongs to: the one whose folder holds it most closely; empty for none.
function(vorlix_layer_of path result)
  set(best "")
  set(bestLength 0)
  foreach(layer ${VORLIX_LAYERS} program)
    set(dir "${VORLIX_LAYER_${layer}_DIR}")
    string(LENGTH "${dir}" length)
    if((path STREQUAL dir OR path MATCHES "^${dir}/") AND length GREATER bestLength)
      set(best ${layer})
      set(bestLength ${length})
    endif()
  endforeach()
  set(${result} "${best}" PARENT_SCOPE)
endfunction()
