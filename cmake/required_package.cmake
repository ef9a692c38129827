# Stops the configure when something the chosen parts need is missing, with a
# message that says what to install or what to switch off, in place of a
# finder's bare "not found".
function(required_package found_variable)
  if(NOT ${found_variable})
    list(JOIN ARGN " " explanation)
    message(FATAL_ERROR "${explanation}")
  endif()
endfunction()
