# write_if_changed(PATH CONTENT): writes CONTENT to PATH only when it differs from what is there,
# so a generated source whose input did not change does not rebuild what includes it.
function(write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()
