#!/usr/bin/env bash
# Draws the stand-in blank cheque leaves served under /bank-templates/: a neutral CTS-like leaf
# (180 x 90 mm) with the bank's name as plain text, faint date boxes, payee and amount lines and
# a blank code band. No logos. Needs ImageMagick's `convert` and the DejaVu fonts.
#   tools/draw-bank-leaves.sh [output folder]   (default: frontend/public/bank-templates)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-frontend/public/bank-templates}
mkdir -p "$out"

# file name | name printed on the leaf | width x height in pixels
LEAVES=(
  "CTS.jpeg|SRI LANKA CTS CHEQUE|2912x1440"
  "BOC.jpeg|Bank of Ceylon|2762x1373"
  "sampath.jpeg|Sampath Bank|2912x1440"
  "HNB.jpeg|Hatton National Bank|2912x1440"
  "PEOPLES BANK.jpeg|People's Bank|2912x1440"
  "seylan.jpeg|Seylan Bank|2912x1440"
  "commercial-bank.jpeg|Commercial Bank of Ceylon|2912x1440"
  "Amana.jpeg|Amana Bank|2912x1440"
  "CargillsBank.jpeg|Cargills Bank|2912x1440"
  "DFCC.jpeg|DFCC Bank|2912x1440"
  "HSBC.jpeg|HSBC Sri Lanka|2912x1440"
  "NDB.jpeg|NDB Bank|2912x1440"
  "Nation Trust.jpeg|Nations Trust Bank|2912x1440"
  "PAN ASIA.jpeg|Pan Asia Bank|2912x1440"
  "PUBLIC BANK.jpeg|Public Bank|2912x1440"
  "Standard Chartered.jpeg|Standard Chartered|2912x1440"
  "UNION.jpeg|Union Bank|2912x1440"
  "CITIBANK.jpeg|Citibank|2912x1440"
)

# The words' two rules lie under the printed lines: the first 1.7 mm below the first line's
# baseline (34.3 mm), the second one line pitch (6.2 mm) lower. Both end before the "Rs." label.
WORDS_RULE_1=36
WORDS_RULE_2=42.2

draw_leaf() {
  local file=$1 bank=$2 w=$3 h=$4
  # Millimetres on the 180 x 90 mm leaf to pixels of this picture.
  px() { awk -v mm="$1" -v w="$w" 'BEGIN { printf "%d", mm * w / 180 + 0.5 }'; }
  local boxes="" labels="" i x
  for i in 0 1 2 3 4 5 6 7; do
    x=$(awk -v i="$i" 'BEGIN { print 120.5 + i * 6.2 }')
    boxes+="rectangle $(px "$x"),$(px 6) $(px "$(awk -v x="$x" 'BEGIN { print x + 5.4 }')"),$(px 13.5) "
  done
  labels="text $(px 121.8),$(px 5.3) 'D    D    M    M    Y    Y    Y    Y'"
  convert -size "${w}x${h}" xc:'#f6f3ec' \
    -fill '#ece6d8' -draw "rectangle 0,$(px 72) $w,$h" \
    -fill none -stroke '#c9bfa8' -strokewidth "$(px 0.35)" -draw "$boxes" \
    -stroke '#b9ae96' -strokewidth "$(px 0.3)" \
    -draw "line $(px 18),$(px 26) $(px 150),$(px 26)" \
    -draw "line $(px 18),$(px $WORDS_RULE_1) $(px 118),$(px $WORDS_RULE_1)" \
    -draw "line $(px 8),$(px $WORDS_RULE_2) $(px 118),$(px $WORDS_RULE_2)" \
    -draw "rectangle $(px 122),$(px 33) $(px 172),$(px 44)" \
    -draw "line $(px 120),$(px 64) $(px 172),$(px 64)" \
    -stroke none -fill '#8a8070' -font DejaVu-Sans -pointsize "$(px 2.2)" \
    -draw "$labels" \
    -draw "text $(px 8),$(px 25.5) 'Pay'" \
    -draw "text $(px 152),$(px 25.5) 'or Bearer'" \
    -draw "text $(px 8),$(px 35.5) 'Rupees'" \
    -draw "text $(px 123),$(px 32) 'Rs.'" \
    -draw "text $(px 132),$(px 68) 'Signature'" \
    -fill '#4b5563' -font DejaVu-Sans-Bold -pointsize "$(px 4.2)" \
    -draw "text $(px 8),$(px 12) '${bank//\'/\\\'}'" \
    -fill '#9ca3af' -font DejaVu-Sans -pointsize "$(px 2.4)" \
    -draw "text $(px 8),$(px 17) 'Stand-in leaf for layout only'" \
    -quality 82 -sampling-factor 4:2:0 -strip "$out/$file"
}

for row in "${LEAVES[@]}"; do
  IFS='|' read -r file bank size <<<"$row"
  draw_leaf "$file" "$bank" "${size%x*}" "${size#*x}"
  echo "drew $out/$file"
done
