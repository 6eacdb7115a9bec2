# Writes the site's service worker (service_worker.js, then coi-serviceworker)
# into FOLDER, with the cache's version a digest of the site's other FILES,
# and removes what an earlier build left there that the site no longer has,
# so that the folder is the site.
#   cmake -DFOLDER=... -DFILES=a;b -DSOURCE=service_worker.js -DCOI=... -P service_worker.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB present RELATIVE ${FOLDER} ${FOLDER}/*)
foreach(file IN LISTS present)
  if(NOT file IN_LIST FILES AND NOT file STREQUAL "service_worker.js")
    file(REMOVE_RECURSE ${FOLDER}/${file})
  endif()
endforeach()
set(digests "")
set(KRV_SITE_FILES "'./'")
foreach(file IN LISTS FILES)
  file(SHA256 ${FOLDER}/${file} digest)
  string(APPEND digests ${digest})
  string(APPEND KRV_SITE_FILES ", '${file}'")
endforeach()
# The worker caches its own file too: the page loads it as a script.
string(APPEND KRV_SITE_FILES ", 'service_worker.js'")
string(SHA256 KRV_SITE_VERSION "${digests}")
string(SUBSTRING ${KRV_SITE_VERSION} 0 16 KRV_SITE_VERSION)
file(READ ${SOURCE} worker)
string(CONFIGURE "${worker}" worker @ONLY)
file(READ ${COI} isolation)
file(WRITE ${FOLDER}/service_worker.js "${worker}\n${isolation}")
