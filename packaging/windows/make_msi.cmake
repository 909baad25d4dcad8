# Makes the Windows installer from the staged files with wixl, then adds to it with
# msibuild what wixl cannot express:
#   - the search for drive D: (a directory search), which sets DRIVED to "D:\" when the
#     drive exists, so that the sample's folder resolves to d:\vavize, and DRIVEDFOUND to
#     the same: the installer sets DRIVED itself when it resolves the folders, drive or no
#     drive, so only DRIVEDFOUND tells that the drive is there;
#   - the sample's component: installed only when DRIVEDFOUND is set, never over an existing
#     phrase file (NeverOverwrite) and left in place when the product is removed (Permanent).
#   cmake -D SETTINGS=.../msi_settings.cmake -D VERSION=1.00 -D OUTPUT=vavize-1.00.msi
#         -P make_msi.cmake
# SETTINGS sets WIXL, MSIBUILD, WXS, STAGE, MANUFACTURER and HOMEPAGE.
include(${SETTINGS})
get_filename_component(output ${OUTPUT} ABSOLUTE)
set(work ${output}.new)
file(REMOVE ${work})
execute_process(COMMAND ${WIXL} --arch x86 -o ${work}
                        -D Version=${VERSION} -D Manufacturer=${MANUFACTURER}
                        -D Homepage=${HOMEPAGE} ${WXS}
                WORKING_DIRECTORY ${STAGE}  # wixl finds the files by their names from here
                RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "wixl failed:\n${log}")
endif()

set(msidbComponentAttributesPermanent 16)
set(msidbComponentAttributesNeverOverwrite 128)
math(EXPR sample_attributes
     "${msidbComponentAttributesPermanent} | ${msidbComponentAttributesNeverOverwrite}")
set(queries
  "CREATE TABLE `DrLocator` (`Signature_` CHAR(72) NOT NULL, `Parent` CHAR(72), `Path` CHAR(255), `Depth` SHORT PRIMARY KEY `Signature_`, `Parent`, `Path`)"
  "INSERT INTO `DrLocator` (`Signature_`, `Path`, `Depth`) VALUES ('DriveD', 'D:\\', 0)"
  "INSERT INTO `AppSearch` (`Property`, `Signature_`) VALUES ('DRIVED', 'DriveD')"
  "INSERT INTO `AppSearch` (`Property`, `Signature_`) VALUES ('DRIVEDFOUND', 'DriveD')"
  "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('AppSearch', 50)"
  "INSERT INTO `InstallUISequence` (`Action`, `Sequence`) VALUES ('AppSearch', 50)"
  "UPDATE `Component` SET `Attributes` = ${sample_attributes}, `Condition` = 'DRIVEDFOUND' WHERE `Component` = 'Sample'")
foreach(query IN LISTS queries)
  execute_process(COMMAND ${MSIBUILD} ${work} -q "${query}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "msibuild failed on: ${query}\n${log}")
  endif()
endforeach()
file(RENAME ${work} ${output})
