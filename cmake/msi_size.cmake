# Run by the build (cmake -P): sums the sizes of the FILES the installer puts into Program Files,
# rounded up to KiB, and makes the installer MSI from WXS with wixl, the size as its ARPSIZE.
set(bytes 0)
foreach(f IN LISTS FILES)
  file(SIZE "${f}" size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR kib "(${bytes} + 1023) / 1024")
execute_process(COMMAND "${WIXL}" -a x64 -D "Version=${VERSION}" -D "Size=${kib}" -o "${MSI}" "${WXS}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "wixl could not make ${MSI}")
endif()
