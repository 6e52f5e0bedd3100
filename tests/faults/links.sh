#!/usr/bin/env bash
# links.sh REPO: every relative link and anchor in README.md and docs/*.md
# leads somewhere: the file or folder exists, and an anchor (#name) is the
# anchor of a heading of its file, as the page shows headings (lower case,
# punctuation dropped, blanks as hyphens). Links to the web are not followed.
source "$(dirname "$0")/../lib.sh"
repo=$(realpath "$1")
cd "$repo"
pages=(README.md docs/*.md)
report=$scratch/links.txt
perl -e '
  use strict;
  sub anchors {
    my ($file) = @_;
    my %seen;
    open(my $in, "<:encoding(UTF-8)", $file) or return ();
    my $fenced = 0;
    while (my $line = <$in>) {
      $fenced = !$fenced if $line =~ /^```/;
      next if $fenced || $line !~ /^#+\s+(.*?)\s*$/;
      my $slug = lc $1;
      $slug =~ s/[^\w\- ]//g;
      $slug =~ s/ /-/g;
      my $n = $seen{$slug}++;
      $seen{$n ? "$slug-$n" : $slug} = 1 if $n;
    }
    return %seen;
  }
  my $links = 0;
  for my $page (@ARGV) {
    open(my $in, "<:encoding(UTF-8)", $page) or die "cannot read $page\n";
    my $text = do { local $/; <$in> };
    $text =~ s/^```.*?^```//msg;   # code blocks hold no links
    $text =~ s/`[^`\n]*`//g;       # nor does code in a line
    (my $folder = $page) =~ s{[^/]*$}{};
    while ($text =~ /\]\(([^)\s]+)\)/g) {
      my $target = $1;
      next if $target =~ m{^[a-z]+:};
      ++$links;
      my ($path, $anchor) = split /#/, $target, 2;
      my $file = $path eq "" ? $page : "$folder$path";
      if (!-e $file) { print "$page: the link to $target leads to no file\n"; next; }
      next unless defined $anchor;
      my %anchors = anchors($file);
      print "$page: the link to $target names no heading of $file\n" unless $anchors{$anchor};
    }
  }
  print STDERR "links: $links relative links in ", scalar(@ARGV), " pages\n";
' "${pages[@]}" > "$report" || die "cannot read the pages"
while IFS= read -r line; do fail "$line"; done < "$report"
finish
