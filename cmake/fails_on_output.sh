#!/bin/sh
# Runs a checker that reports its findings as text but exits 0 for mere
# warnings or hints (man, desktop-file-validate): any word it prints fails.
output=$("$@" 2>&1) || { printf '%s\n' "$output"; exit 1; }
[ -z "$output" ] || { printf '%s\n' "$output"; exit 1; }
