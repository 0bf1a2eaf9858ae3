# cmake -DOBJDUMP=<objdump> -DPROGRAM=<exe> -P check_gui_subsystem.cmake
# Fails when the program is not one of the GUI subsystem, which Windows starts without a console.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot read the header of ${PROGRAM}")
endif()
if(NOT dump MATCHES "Subsystem[ \t]+0*2[ \t]+\\(Windows GUI\\)")
  string(REGEX MATCH "Subsystem[^\n]*" found "${dump}")
  message(FATAL_ERROR "${PROGRAM} is not a GUI program: ${found}")
endif()
