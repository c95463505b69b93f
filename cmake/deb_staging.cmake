# Run by CPack on the staged tree before it is packed: for the Debian package the manual page is
# compressed with gzip -9n, the link page becomes a link to the compressed page, and the
# compressed changelog is added.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

function(dirka_gzip file)
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip -9n ${file} failed")
  endif()
endfunction()

set(man1 "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_DIRKA_MAN1_DIR}")
set(doc "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_DIRKA_DOC_DIR}")
if(NOT EXISTS "${man1}/dirka.1")
  message(FATAL_ERROR "${man1}/dirka.1 is missing from the staged tree")
endif()

dirka_gzip("${man1}/dirka.1")
file(REMOVE "${man1}/dirka-across.1")
file(CREATE_LINK dirka.1.gz "${man1}/dirka-across.1.gz" SYMBOLIC)

file(COPY "${CPACK_DIRKA_CHANGELOG}" DESTINATION "${doc}"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
dirka_gzip("${doc}/changelog")
