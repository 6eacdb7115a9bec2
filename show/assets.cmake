# The show's assets, one line each: what the blocks' stored values copy from.
krv_pack(title_omb_rows rows assets/title_omb.png --size 320x200 --colours 0-255)
krv_pack(title_omb_palette palette assets/title_omb.png --entries 256)
krv_pack(title_late_again_rows rows assets/title_late_again.png --size 320x200 --colours 0-255)
krv_pack(title_late_again_palette palette assets/title_late_again.png --entries 256)
