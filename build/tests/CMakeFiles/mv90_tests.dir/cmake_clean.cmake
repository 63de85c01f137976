file(REMOVE_RECURSE
  "CMakeFiles/mv90_tests.dir/unit/smoke_test.cpp.o"
  "CMakeFiles/mv90_tests.dir/unit/smoke_test.cpp.o.d"
  "mv90_tests"
  "mv90_tests.pdb"
  "mv90_tests[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/mv90_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
