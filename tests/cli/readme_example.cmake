# Checks that the README's example of `fillmap-table ARGS` shows lines of GOLDEN, the program's
# whole output, in their order: every line between the example's fences but the command and
# "...". An example edited by hand fails, and so does one whose figures the program no longer
# prints.
file(READ ${README} readme)
file(READ ${GOLDEN} golden)
set(command "```\n$ fillmap-table ${ARGS}\n")
string(FIND "${readme}" "${command}" start)
if(start EQUAL -1)
  message(FATAL_ERROR "README.md shows no example of `fillmap-table ${ARGS}`")
endif()
string(LENGTH "${command}" length)
math(EXPR start "${start} + ${length}")
string(SUBSTRING "${readme}" ${start} -1 example)
string(FIND "${example}" "```" end)
string(SUBSTRING "${example}" 0 ${end} example)

# The output still to search, from a line end on, so that each line is found whole.
set(rest "\n${golden}")
while(NOT example STREQUAL "")
  string(FIND "${example}" "\n" line_end)
  string(SUBSTRING "${example}" 0 ${line_end} line)
  math(EXPR line_end "${line_end} + 1")
  string(SUBSTRING "${example}" ${line_end} -1 example)
  if(line STREQUAL "...")
    continue()
  endif()
  string(FIND "${rest}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "README.md's example of `fillmap-table ${ARGS}` shows a line that "
                        "${GOLDEN} does not have at that place:\n${line}")
  endif()
  string(LENGTH "${line}" length)
  math(EXPR at "${at} + 1 + ${length}")
  string(SUBSTRING "${rest}" ${at} -1 rest)
endwhile()
