# Makes the help file from its source: fills in the version, builds the contents list from the
# section headings, and checks that every link inside the file leads to a section.
#   cmake -DSOURCE=Kestrim.html.in -DOUTPUT=Kestrim.hlp -DVERSION=1.0 -P MakeHelp.cmake
file(READ "${SOURCE}" text)
cmake_minimum_required(VERSION 3.25)
string(REPLACE "@KESTRIM_VERSION@" "${VERSION}" text "${text}")

set(heading_pattern "<h2><a name=\"([a-z0-9-]+)\"></a>([^<]+)</h2>")
string(REGEX MATCHALL "${heading_pattern}" headings "${text}")
set(contents "<ul>\n")
foreach(heading IN LISTS headings)
  string(REGEX REPLACE "${heading_pattern}" "<li><a href=\"#\\1\">\\2</a></li>\n" item "${heading}")
  string(APPEND contents "${item}")
endforeach()
string(APPEND contents "</ul>")
string(REPLACE "<!-- contents -->" "${contents}" text "${text}")

string(REGEX MATCHALL "<a name=\"[a-z0-9-]+\">" anchors "${text}")
string(REGEX MATCHALL "href=\"#[^\"]*\"" links "${text}")
foreach(link IN LISTS links)
  string(REGEX REPLACE "href=\"#([^\"]*)\"" "<a name=\"\\1\">" wanted "${link}")
  if(NOT wanted IN_LIST anchors)
    message(FATAL_ERROR "${SOURCE}: the link ${link} leads to no section")
  endif()
endforeach()

file(WRITE "${OUTPUT}.tmp" "${text}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
