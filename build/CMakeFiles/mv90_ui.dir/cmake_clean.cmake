file(REMOVE_RECURSE
  "CMakeFiles/mv90_ui.dir/src/ui/Application.cpp.o"
  "CMakeFiles/mv90_ui.dir/src/ui/Application.cpp.o.d"
  "CMakeFiles/mv90_ui.dir/src/ui/Control.cpp.o"
  "CMakeFiles/mv90_ui.dir/src/ui/Control.cpp.o.d"
  "CMakeFiles/mv90_ui.dir/src/ui/Controls.cpp.o"
  "CMakeFiles/mv90_ui.dir/src/ui/Controls.cpp.o.d"
  "CMakeFiles/mv90_ui.dir/src/ui/Dialogs.cpp.o"
  "CMakeFiles/mv90_ui.dir/src/ui/Dialogs.cpp.o.d"
  "CMakeFiles/mv90_ui.dir/src/ui/Form.cpp.o"
  "CMakeFiles/mv90_ui.dir/src/ui/Form.cpp.o.d"
  "CMakeFiles/mv90_ui.dir/src/ui/Text.cpp.o"
  "CMakeFiles/mv90_ui.dir/src/ui/Text.cpp.o.d"
  "CMakeFiles/mv90_ui.dir/src/ui/Timer.cpp.o"
  "CMakeFiles/mv90_ui.dir/src/ui/Timer.cpp.o.d"
  "libmv90_ui.a"
  "libmv90_ui.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/mv90_ui.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
