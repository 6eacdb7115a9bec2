# The show's assets, one line each: what the blocks' stored values copy from.
krv_pack(title_omb_rows rows assets/title_omb.png --size 320x200 --colours 0-255)
krv_pack(title_omb_palette palette assets/title_omb.png --entries 256)
krv_pack(title_late_again_rows rows assets/title_late_again.png --size 320x200 --colours 0-255)
krv_pack(title_late_again_palette palette assets/title_late_again.png --entries 256)
krv_pack(dot_cube_scroller_font rows assets/dot_cube_scroller_font.png --size 222x62 --colours 1-5)
krv_pack(dot_cube_scroll_text text assets/dot_cube_scroll_text.txt
  --glyphs assets/dot_cube_scroller_font.map --row-stride 222 --column-stride 1 --count 315)
krv_pack(textured_ball_texture rows assets/textured_ball_texture.png --size 128x128 --colours 1-29)
krv_pack(textured_ball_banner rows assets/textured_ball_banner.png --size 312x45 --colours 0,30)
krv_pack(zoom_picture_rows rows assets/zoom_picture.png --size 256x256 --colours 1-79)
krv_pack(zoom_picture_palette palette assets/zoom_picture.png --entries 80)
krv_pack(bouncing_ball_picture_rows rows assets/bouncing_ball_picture.png --size 128x105 --colours 10,16-29)
krv_pack(bouncing_ball_badge_planes planar assets/bouncing_ball_badge.png --size 32x9 --colours 32-33)
krv_pack(bouncing_ball_palette palette assets/bouncing_ball_picture.png --entries 34)
krv_pack(bouncing_logo_texture rows assets/bouncing_logo_texture.png --size 262x62
  --colours 1-5,13-31,34)
krv_pack(bouncing_logo_colours palette assets/bouncing_logo_texture.png --entries 32)
krv_pack(bouncing_logo_font planar assets/bouncing_logo_font.png --size 320x94 --colours 0,255)
krv_pack(bouncing_logo_text text assets/bouncing_logo_text.txt
  --glyphs assets/bouncing_logo_glyphs.txt --row-stride 2400 --column-stride 4 --count 54)
