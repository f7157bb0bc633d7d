// serve_assets.cpp: the stylesheet (light and dark after the system's setting, readable on a
// phone-sized window), the script (search as you type, driven by the keyboard) and the icon
// of `pshelp serve`.
#include "serve_assets.h"

namespace cli {

// Holds the stylesheet, script and icon of the browser pages as constant text. Style and script
// find their elements by the ids and classes that the page markup writes, so a renamed id or class
// must change in both places. Colours are variables that the dark block redefines, so a new rule
// should use those variables to follow the system's setting. The result list is hidden by :empty,
// which matches only while the element holds no child and no blank, as replaceChildren() without
// arguments leaves it.
const char kServeStyle[] = R"CSS(:root {
  color-scheme: light dark;
  --fg: #1d1f23; --bg: #ffffff; --muted: #5b6270; --line: #d8dce3;
  --link: #0b57b5; --bar: #f3f5f8; --pick: #e3ecfa;
}
@media (prefers-color-scheme: dark) {
  :root {
    --fg: #e4e6ea; --bg: #17191d; --muted: #a1a8b3; --line: #343842;
    --link: #8ab8ff; --bar: #1f2227; --pick: #2a3547;
  }
}
html { background: var(--bg); color: var(--fg); }
body { margin: 0; padding: 0 1rem 2rem; max-width: 60rem; line-height: 1.45;
  font-family: system-ui, sans-serif; overflow-wrap: anywhere; }
/* after a stored page's own styles, which colour a:link for a light page */
a:link, a:visited { color: var(--link); }
pre, code { white-space: pre-wrap; }
.indented { padding-left: 20pt; padding-right: 10pt; }
.pshelp-bar { position: sticky; top: 0; z-index: 1; display: flex; gap: .6rem;
  align-items: center; margin: 0 -1rem 1rem; padding: .5rem 1rem; background: var(--bar);
  border-bottom: 1px solid var(--line); flex-wrap: wrap; }
.pshelp-home { font-weight: 600; text-decoration: none; }
.pshelp-search { position: relative; flex: 1 1 14rem; margin: 0; }
.pshelp-search input { box-sizing: border-box; width: 100%; padding: .35rem .5rem;
  font: inherit; color: var(--fg); background: var(--bg); border: 1px solid var(--line);
  border-radius: 4px; }
.pshelp-results { position: absolute; left: 0; right: 0; margin: 2px 0 0; padding: 0;
  list-style: none; background: var(--bg); border: 1px solid var(--line); border-radius: 4px;
  max-height: 70vh; overflow-y: auto; }
.pshelp-results:empty { display: none; }
.pshelp-results li { padding: .3rem .5rem; cursor: pointer; }
.pshelp-results li[aria-selected="true"] { background: var(--pick); }
.pshelp-results .kind, .pshelp-list .kind { color: var(--muted); font-size: .85em;
  margin-left: .4rem; }
.pshelp-results .synopsis { display: block; color: var(--muted); font-size: .9em; }
.pshelp-list { padding-left: 1.2rem; }
.pshelp-list li { margin: .2rem 0; }
.pshelp-list .synopsis { color: var(--muted); }
.pshelp-note textarea { box-sizing: border-box; width: 100%; min-height: 6rem; font: inherit; }
.pshelp-note pre { background: var(--bar); padding: .5rem; }
.pshelp-parts { font-size: .9em; }
)CSS";

// Each input event takes a number, and an answer is shown only while its number is the latest: if
// the answer for "g" (1) arrives after "ge" (2) was asked, it is dropped. Clearing the box counts
// too, so a late answer cannot refill the list. pick() wraps around: up from the first of five
// items gives (-1 + 5) % 5 = 4. Names and synopses are set through textContent, so markup in them
// stays text. With nothing picked, Enter is left to the form. The script ends at once on a page
// without the box or list.
const char kServeScript[] = R"JS('use strict';
(function () {
  const input = document.getElementById('pshelp-q');
  const list = document.getElementById('pshelp-results');
  if (!input || !list) return;
  let picked = -1;
  let asked = 0;

  function items() { return Array.from(list.children); }
  function pick(index) {
    const all = items();
    if (all.length === 0) { picked = -1; return; }
    picked = (index + all.length) % all.length;
    all.forEach(function (li, i) { li.setAttribute('aria-selected', String(i === picked)); });
    all[picked].scrollIntoView({ block: 'nearest' });
  }
  function show(hits) {
    list.replaceChildren();
    hits.forEach(function (hit) {
      const li = document.createElement('li');
      li.setAttribute('role', 'option');
      li.dataset.url = hit.url;
      const a = document.createElement('a');
      a.href = hit.url;
      a.textContent = hit.name;
      const kind = document.createElement('span');
      kind.className = 'kind';
      kind.textContent = hit.kind;
      li.append(a, kind);
      if (hit.synopsis) {
        const s = document.createElement('span');
        s.className = 'synopsis';
        s.textContent = hit.synopsis;
        li.append(s);
      }
      list.append(li);
    });
    picked = -1;
    if (hits.length > 0) pick(0);
  }
  function ask() {
    const q = input.value.trim();
    const mine = ++asked;
    if (q === '') { show([]); return; }
    fetch('/api/search?q=' + encodeURIComponent(q) + '&limit=12')
      .then(function (r) { return r.ok ? r.json() : []; })
      .then(function (hits) { if (mine === asked) show(hits); })
      .catch(function () {});
  }
  input.addEventListener('input', ask);
  input.addEventListener('keydown', function (e) {
    if (e.key === 'ArrowDown') { e.preventDefault(); pick(picked + 1); }
    else if (e.key === 'ArrowUp') { e.preventDefault(); pick(picked - 1); }
    else if (e.key === 'Enter' && picked >= 0) {
      e.preventDefault();
      window.location.href = items()[picked].dataset.url;
    } else if (e.key === 'Escape') { input.value = ''; show([]); }
  });
  list.addEventListener('click', function (e) {
    const li = e.target.closest('li');
    if (li) window.location.href = li.dataset.url;
  });
  document.addEventListener('keydown', function (e) {
    const t = e.target;
    const typing = t && (t.tagName === 'INPUT' || t.tagName === 'TEXTAREA' || t.isContentEditable);
    if (e.key === '/' && !typing) { e.preventDefault(); input.focus(); input.select(); }
  });
})();
)JS";

// Adjacent literals join into one SVG document. It is loaded as an image of its own, not set
// inside a page, so it needs the xmlns attribute to be drawn. On the 16 by 16 grid the first path
// runs from (4,4) to (8,8) and back to (4,12), and the second draws the line from (9,12) to
// (13,12), together a prompt sign.
const char kServeIcon[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\">"
    "<rect width=\"16\" height=\"16\" rx=\"3\" fill=\"#0b57b5\"/>"
    "<path d=\"M4 4l4 4-4 4M9 12h4\" stroke=\"#fff\" stroke-width=\"1.6\" fill=\"none\"/></svg>";

}  // namespace cli
