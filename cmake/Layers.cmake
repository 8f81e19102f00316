# The layers of the program, from the bottom up, one top-level folder of src/
# each. Each is one static library, vorlix_<layer>, built from the .cpp files
# of its folder, and each may use only the layers it names here: its headers
# as well as its sources, which the layer check (LayerCheck.cmake) reads at
# every build.
#
#   common   the ground floor: error codes and the halt report, country
#            settings, keys, text helpers, and the platform layer (the
#            service interfaces, the screen model and the console)
#   dates, files, screen, forms, purge
#            the application library and the purge program on it
#   linux    the Linux platform: the services of common's interfaces, the
#            terminal and stream front-ends
#   memory   the in-memory platform, linked only by tests, fuzz targets and
#            benchmarks
set(VORLIX_LAYERS common dates files screen forms purge linux memory)

set(VORLIX_LAYER_common_USES "")
set(VORLIX_LAYER_dates_USES common)
set(VORLIX_LAYER_files_USES common)
set(VORLIX_LAYER_screen_USES dates common)
set(VORLIX_LAYER_forms_USES screen dates common)
set(VORLIX_LAYER_purge_USES forms screen files dates common)
set(VORLIX_LAYER_linux_USES common)
set(VORLIX_LAYER_memory_USES common)

# The entry point of the program, src/main.cpp: the one file that puts the
# purge program on the Linux platform; it is no library.
set(VORLIX_PROGRAM_SOURCE main.cpp)
set(VORLIX_PROGRAM_USES purge forms screen files dates common linux)

# The layer that a path under src/ (a file, or what an include names)
# belongs to: the layer of its first folder, "program" for the entry point,
# empty for none.
function(vorlix_layer_of path result)
  set(layer "")
  if(path STREQUAL VORLIX_PROGRAM_SOURCE)
    set(layer program)
  elseif(path MATCHES "^([^/]+)/")
    if(CMAKE_MATCH_1 IN_LIST VORLIX_LAYERS)
      set(layer ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${result} "${layer}" PARENT_SCOPE)
endfunction()
