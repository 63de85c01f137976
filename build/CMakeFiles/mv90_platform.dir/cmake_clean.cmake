file(REMOVE_RECURSE
  "CMakeFiles/mv90_platform.dir/src/platform/Clock.cpp.o"
  "CMakeFiles/mv90_platform.dir/src/platform/Clock.cpp.o.d"
  "CMakeFiles/mv90_platform.dir/src/platform/SimulatedLine.cpp.o"
  "CMakeFiles/mv90_platform.dir/src/platform/SimulatedLine.cpp.o.d"
  "libmv90_platform.a"
  "libmv90_platform.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/mv90_platform.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
