file(REMOVE_RECURSE
  "CMakeFiles/mv90ctl.dir/src/app/ctl/main.cpp.o"
  "CMakeFiles/mv90ctl.dir/src/app/ctl/main.cpp.o.d"
  "mv90ctl"
  "mv90ctl.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/mv90ctl.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
