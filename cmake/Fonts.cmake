# "font/main.ttf" under resources/ is the labels' font: WenQuanYi Micro Hei
# (CJK and Latin; Apache-2.0 or GPL-3+ with the font exception), copied at
# configure time from Debian's fonts-wqy-microhei with the package's
# copyright file beside it. The copies are not committed.
set(CLIENT_MAIN_FONT_SOURCE /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH
    "The font file copied to resources/font/main.ttf")
set(CLIENT_MAIN_FONT_LICENSE /usr/share/doc/fonts-wqy-microhei/copyright CACHE FILEPATH
    "The licence copied beside it")
if(EXISTS ${CLIENT_MAIN_FONT_SOURCE} AND EXISTS ${CLIENT_MAIN_FONT_LICENSE})
  file(MAKE_DIRECTORY ${CMAKE_SOURCE_DIR}/resources/font)
  configure_file(${CLIENT_MAIN_FONT_SOURCE} ${CMAKE_SOURCE_DIR}/resources/font/main.ttf COPYONLY)
  configure_file(${CLIENT_MAIN_FONT_LICENSE} ${CMAKE_SOURCE_DIR}/resources/font/main.ttf.copyright COPYONLY)
else()
  message(WARNING "${CLIENT_MAIN_FONT_SOURCE} is missing: install fonts-wqy-microhei (scripts/setup); "
                  "without resources/font/main.ttf labels use the default font")
endif()
