# The UI archive's fonts, one a row: name, outline font, pixel size, line height, sheet,
# characters, "buttons" where the pad's buttons are drawn at the bytes 0x10-0x1B that texts
# show them with ("plain" if not), and the outline font that draws what the first lacks ("-"
# for none); outline fonts are named from /usr/share/fonts. Read by the archive's build and by
# the font tests.
#
# Every text font has its missing-glyph mark (0) and the characters of the languages the
# reader's texts and comics' titles are written in: Latin with its extensions, Greek,
# Cyrillic, the general punctuation, currency signs and letter-like symbols. The three fonts
# that show titles and summaries also have the Japanese punctuation, kana and common kanji and
# the full-width forms. Their sheets take 22 MiB of the system pool (and the same in the GPU
# pool); the rest of the pool's 54 MiB beside the media cache stays for the library, the UI
# and the readers.
set(ui_font_text "0,32-126,160-591,880-1023,1024-1279,8192-8303,8352-8399,8448-8527")
set(ui_font_titles "${ui_font_text},7680-7935,9728-9983,12288-12543,65280-65519,kanji")
set(ui_fonts
    "fontHeading1|truetype/dejavu/DejaVuSans-Bold.ttf|20|24|1024x512|${ui_font_text}|buttons|-"
    "fontHeading2|truetype/dejavu/DejaVuSans-Bold.ttf|16|20|2048x1024|${ui_font_titles}|buttons|opentype/noto/NotoSansCJK-Bold.ttc"
    "fontHeading3|truetype/dejavu/DejaVuSans-Bold.ttf|14|18|2048x1024|${ui_font_titles}|buttons|opentype/noto/NotoSansCJK-Bold.ttc"
    "fontBody|truetype/dejavu/DejaVuSans.ttf|12|16|1024x1024|${ui_font_titles}|buttons|opentype/noto/NotoSansCJK-Regular.ttc"
    "fontbignums|truetype/dejavu/DejaVuSans-Bold.ttf|32|36|512x128|0,32-64|plain|-")
