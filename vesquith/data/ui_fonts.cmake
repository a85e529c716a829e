# The UI archive's fonts, one a row: name, outline font, pixel size, line height, sheet,
# characters, "buttons" where the pad's buttons are drawn at the bytes 0x10-0x1B that texts
# show them with ("plain" if not), and the outline font that draws what the first lacks ("-"
# for none); outline fonts are named from /usr/share/fonts. Read by the archive's build and by
# the font tests.
#
# The four text fonts show comics' titles and summaries: each has its missing-glyph mark (0)
# and the characters of the languages they are written in: Latin with its extensions (and
# Vietnamese), Greek, Cyrillic, the general punctuation, currency signs, letter-like and other
# symbols, the Japanese punctuation, kana and common kanji, and the full-width forms (the
# media item prints titles in fontHeading1, list rows in fontHeading3, headings in
# fontHeading2, summaries in fontBody). Their sheets take 28 MiB of the system pool's 54 MiB
# beside the media cache (and as much of the GPU pool's 96 MiB): with the UI set up, 19 MB of
# the system pool stay free for the library, the dialogs and the readers.
set(ui_font_titles
    "0,32-126,160-591,880-1023,1024-1279,7680-7935,8192-8303,8352-8399,8448-8527,9728-9983,12288-12543,65280-65519,kanji")
set(ui_fonts
    "fontHeading1|truetype/dejavu/DejaVuSans-Bold.ttf|20|24|2048x1024|${ui_font_titles}|buttons|opentype/noto/NotoSansCJK-Bold.ttc"
    "fontHeading2|truetype/dejavu/DejaVuSans-Bold.ttf|16|20|2048x1024|${ui_font_titles}|buttons|opentype/noto/NotoSansCJK-Bold.ttc"
    "fontHeading3|truetype/dejavu/DejaVuSans-Bold.ttf|14|18|2048x1024|${ui_font_titles}|buttons|opentype/noto/NotoSansCJK-Bold.ttc"
    "fontBody|truetype/dejavu/DejaVuSans.ttf|12|16|1024x1024|${ui_font_titles}|buttons|opentype/noto/NotoSansCJK-Regular.ttc"
    "fontbignums|truetype/dejavu/DejaVuSans-Bold.ttf|32|36|512x128|0,32-64|plain|-")
