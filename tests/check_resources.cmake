# cmake -DOBJDUMP=<objdump> -DPROGRAM=<exe> -P check_resources.cmake
# Fails when the program lacks what a program handed to users carries: an icon, a version and an
# application manifest with common controls 6, per-monitor DPI awareness v2, the supported
# systems and long paths, and without a code page of its own (the store's texts keep the ANSI one).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot read the resources of ${PROGRAM}")
endif()
# The types of the resource directory's top level: 3 icon, 14 icon group, 16 version, 24 manifest.
# objdump indents the entries of the top level by three spaces, those below by more.
string(FIND "${dump}" "Resource Directory section:" at)
if(at LESS 0)
  message(FATAL_ERROR "${PROGRAM} has no resources")
endif()
string(SUBSTRING "${dump}" ${at} -1 rsrc)
foreach(type IN ITEMS 000003 00000e 000010 000018)
  if(NOT rsrc MATCHES "\n[0-9a-f]+   Entry: ID: 0x${type},")
    message(FATAL_ERROR "${PROGRAM} has no resource of type 0x${type}")
  endif()
endforeach()
file(STRINGS "${PROGRAM}" manifest REGEX "longPathAware|dpiAwareness|Common-Controls|supportedOS|activeCodePage")
string(JOIN "\n" manifest ${manifest})
foreach(wanted IN ITEMS "Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"" "PerMonitorV2"
                        "<longPathAware[^>]*>true</longPathAware>" "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a")
  if(NOT manifest MATCHES "${wanted}")
    message(FATAL_ERROR "the manifest of ${PROGRAM} lacks ${wanted}")
  endif()
endforeach()
if(manifest MATCHES "<activeCodePage")
  message(FATAL_ERROR "the manifest of ${PROGRAM} sets a code page of its own")
endif()
message(STATUS "${PROGRAM}: icon, version and manifest")
