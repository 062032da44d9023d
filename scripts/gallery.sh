#!/usr/bin/env bash
# Builds, then shows the converter in each of its stored skins on a private
# Xvfb display and keeps the pictures in build/gallery/ with an index.html:
# per skin the main form with a conversion under way, its File menu open, the
# Add button's menu, the about box, the open-file dialog, the folder picker, the
# message box its Create button shows when a file is in the way, the profile
# box's list dropped down, the open-file dialog gone up one folder in its
# details view, the main form maximised, and the skin's sheet of every section
# in its three states; then every page of the controls showcase (tools/showcase)
# in every skin, each hint of its page "hints" shown, each dialog of its page
# "dialogs" open and its page "forms" with a window maximised and with its
# popup menu open.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMETRA_BUILD_DIR:-$top/build}

"$top/scripts/setup.sh"
LUMETRA_BUILD_DIR="$build" "$top/scripts/build.sh"

source "$top/scripts/wine-env.sh"
wine_prefix_prepare
unset LUMETRA_USE_DISPLAY # always a display of its own: nothing else may cover the windows
wine_services_start

out="$build/gallery"
rm -rf "$out"
mkdir -p "$out"
mapfile -t skins < <(grep -v '^$' "$build/skins/skins.txt")
# A Unix path as Wine's programs reach it.
winpath() { local p=${1//\//\\}; echo "Z:$p"; }

cd "$build/bin"
status=0
wine gallery.exe --out "$(winpath "$out")" "${skins[@]}" || status=$?
for skin in "${skins[@]}"; do
  wine skintool.exe sheet "$skin" "$(winpath "$out/${skin}_sheet.png")" || status=1
done
cat "$out/gallery.log" 2>/dev/null | grep -v '^saved ' || true
mapfile -t pages < <(grep -v '^$' "$build/bin/showcase-pages.txt")
wine gallery.exe --showcase "$(winpath "$out")" "${pages[@]}" -- "${skins[@]}" || status=1
cat "$out/showcase.log" 2>/dev/null | grep -v '^saved ' || true

pictures=(main "the main form, a conversion under way"
          menu "its File menu"
          addmenu "the Add button's menu"
          about "the about box"
          open "the open-file dialog"
          folder "the folder picker"
          message "a message box: the folder picker cannot make a new folder where a file has its name"
          dropped "the profile box's list dropped down"
          open2 "the open-file dialog gone up one folder, in its details view"
          maximised "the main form maximised"
          sheet "every section in its three states")
# The hints of the showcase page "hints", as gallery.exe names them.
hints=(simple "a simple hint" comics "a comics hint" ellipse "an ellipse hint" balloon "a balloon hint"
       skin "a hint from the skin" simple_markup "a simple hint with markup"
       comics_markup "a comics hint with markup" ellipse_markup "an ellipse hint with markup"
       balloon_markup "a balloon hint with markup" skin_markup "a hint from the skin with markup")
{
  echo '<!DOCTYPE html>'
  echo '<html><head><meta charset="utf-8"><title>Lumetra in its skins</title>'
  echo '<style>body{font-family:sans-serif;background:#777;color:#fff;margin:2em}'
  echo 'h2{margin-top:2em}figure{display:inline-block;vertical-align:top;margin:0 1em 1em 0}'
  echo 'figcaption{font-size:90%;margin-top:.3em}img{display:block;max-width:100%}</style></head><body>'
  echo '<h1>Lumetra in its skins</h1>'
  echo -n '<p>'
  for skin in "${skins[@]}"; do echo -n "<a href=\"#$skin\" style=\"color:#fff\">$skin</a> "; done
  echo '</p>'
  for skin in "${skins[@]}"; do
    echo "<h2 id=\"$skin\">$skin</h2>"
    for ((i = 0; i < ${#pictures[@]}; i += 2)); do
      file="${skin}_${pictures[i]}.png"
      if [ -f "$out/$file" ]; then
        echo "<figure><img src=\"$file\" alt=\"$skin: ${pictures[i+1]}\"><figcaption>${pictures[i+1]}</figcaption></figure>"
      else
        echo "<figure><figcaption>${pictures[i+1]}: not taken</figcaption></figure>"
      fi
    done
    for page in "${pages[@]}"; do
      file="showcase_${page}_${skin}.png"
      if [ -f "$out/$file" ]; then
        echo "<figure><img src=\"$file\" alt=\"$skin: the showcase page $page\"><figcaption>the showcase page $page</figcaption></figure>"
      else
        echo "<figure><figcaption>the showcase page $page: not taken</figcaption></figure>"
      fi
      # What gallery.exe kept of the page beyond its window, with what each shows.
      while IFS=$'\t' read -r file what; do
        case "$file" in "showcase_${page}_"*"_${skin}.png")
          echo "<figure><img src=\"$file\" alt=\"$skin: $what\"><figcaption>$what</figcaption></figure>" ;;
        esac
      done < <(cat "$out/showcase-extras.txt" 2>/dev/null)
      if [ "$page" = hints ]; then
        for ((i = 0; i < ${#hints[@]}; i += 2)); do
          file="showcase_hints_${hints[i]}_${skin}.png"
          if [ -f "$out/$file" ]; then
            echo "<figure><img src=\"$file\" alt=\"$skin: ${hints[i+1]}\"><figcaption>${hints[i+1]}</figcaption></figure>"
          else
            echo "<figure><figcaption>${hints[i+1]}: not taken</figcaption></figure>"
          fi
        done
      fi
    done
  done
  echo '</body></html>'
} > "$out/index.html"
echo "gallery: $out/index.html"
exit "$status"
