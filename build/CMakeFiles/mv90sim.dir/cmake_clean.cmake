file(REMOVE_RECURSE
  "CMakeFiles/mv90sim.dir/sim/app/mv90sim.cpp.o"
  "CMakeFiles/mv90sim.dir/sim/app/mv90sim.cpp.o.d"
  "mv90sim"
  "mv90sim.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/mv90sim.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
