file(REMOVE_RECURSE
  "CMakeFiles/mv90_ui_headless.dir/src/ui/headless/HeadlessBackend.cpp.o"
  "CMakeFiles/mv90_ui_headless.dir/src/ui/headless/HeadlessBackend.cpp.o.d"
  "libmv90_ui_headless.a"
  "libmv90_ui_headless.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/mv90_ui_headless.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
