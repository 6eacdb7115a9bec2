# The show's assets, one line each: what the blocks' stored values copy from.
krv_pack(title_omb_rows rows assets/title_omb.png --size 320x200 --colours 0-255)
krv_pack(title_omb_palette palette assets/title_omb.png --entries 256)
krv_pack(title_late_again_rows rows assets/title_late_again.png --size 320x200 --colours 0-255)
krv_pack(title_late_again_palette palette assets/title_late_again.png --entries 256)
krv_pack(bouncing_logo_texture rows assets/bouncing_logo_texture.png --size 262x62 --colours 1-5,13-31,34)
krv_pack(bouncing_logo_colours palette assets/bouncing_logo_texture.png --entries 32)
krv_pack(bouncing_logo_font planar assets/bouncing_logo_font.png --size 320x94 --colours 0,255)
krv_pack(bouncing_logo_text text assets/bouncing_logo_text.txt --glyphs assets/bouncing_logo_glyphs.txt --row-stride 2400 --column-stride 4 --count 54)
