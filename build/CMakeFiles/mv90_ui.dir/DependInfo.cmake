
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/src/ui/Application.cpp" "CMakeFiles/mv90_ui.dir/src/ui/Application.cpp.o" "gcc" "CMakeFiles/mv90_ui.dir/src/ui/Application.cpp.o.d"
  "/work/main/src/ui/Control.cpp" "CMakeFiles/mv90_ui.dir/src/ui/Control.cpp.o" "gcc" "CMakeFiles/mv90_ui.dir/src/ui/Control.cpp.o.d"
  "/work/main/src/ui/Controls.cpp" "CMakeFiles/mv90_ui.dir/src/ui/Controls.cpp.o" "gcc" "CMakeFiles/mv90_ui.dir/src/ui/Controls.cpp.o.d"
  "/work/main/src/ui/Dialogs.cpp" "CMakeFiles/mv90_ui.dir/src/ui/Dialogs.cpp.o" "gcc" "CMakeFiles/mv90_ui.dir/src/ui/Dialogs.cpp.o.d"
  "/work/main/src/ui/Form.cpp" "CMakeFiles/mv90_ui.dir/src/ui/Form.cpp.o" "gcc" "CMakeFiles/mv90_ui.dir/src/ui/Form.cpp.o.d"
  "/work/main/src/ui/Text.cpp" "CMakeFiles/mv90_ui.dir/src/ui/Text.cpp.o" "gcc" "CMakeFiles/mv90_ui.dir/src/ui/Text.cpp.o.d"
  "/work/main/src/ui/Timer.cpp" "CMakeFiles/mv90_ui.dir/src/ui/Timer.cpp.o" "gcc" "CMakeFiles/mv90_ui.dir/src/ui/Timer.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/CMakeFiles/mv90_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
