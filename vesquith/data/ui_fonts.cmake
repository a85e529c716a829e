# The UI archive's fonts, one a row: name, outline font, pixel size, line height, sheet,
# characters, and "buttons" where the pad's buttons are drawn at the bytes 0x10-0x1B that texts
# show them with ("plain" if not). Read by the archive's build and by the font tests.
set(ui_fonts
    "fontHeading1|DejaVuSans-Bold.ttf|20|24|512x256|32-126,160-255,8364|buttons"
    "fontHeading2|DejaVuSans-Bold.ttf|16|20|512x256|32-126,160-255,8364|buttons"
    "fontHeading3|DejaVuSans-Bold.ttf|14|18|256x256|32-126,160-255,8364|buttons"
    "fontBody|DejaVuSans.ttf|12|16|256x256|32-126,160-255,8364|buttons"
    "fontbignums|DejaVuSans-Bold.ttf|32|36|512x128|32-64|plain")
