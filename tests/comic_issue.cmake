# Writes the comic.txt of one issue of a series drawn on a sample's pages: the sample's comic.txt
# (FROM) with its own title, series and issue, beside it (TO), so that its pictures are found.
# Arguments: FROM, TO, TITLE, SERIES, ISSUE.
file(READ ${FROM} text)
foreach(key title series issue)
    string(TOUPPER ${key} name)
    string(REGEX REPLACE "\n${key} [^\n]*" "\n${key} ${${name}}" text "${text}")
endforeach()
file(WRITE ${TO} "${text}")
