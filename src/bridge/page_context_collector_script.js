// Collects a compact snapshot of the page for the assistant and sends it back
// through the bridge. Runs in the main frame of the tab that was asked.
// This text ends inside the string of the request's token: the browser
// appends the token and the text that closes the string, the request and
// the function. Every bound counts UTF-16 code units, as string lengths do;
// the browser bounds every field again, in UTF-8 bytes.
(function () {
  var attempt = function (read, fallback) {
    try {
      return read();
    } catch (error) {
      return fallback;
    }
  };
  // The browser reads the request as strict JSON, which refuses half a
  // surrogate pair: a lone one in the page's text becomes U+FFFD, and a cut
  // never splits a pair.
  var compact = function (value, limit) {
    var text = value === undefined || value === null ? '' : String(value);
    text = text.replace(/\s+/g, ' ').trim().replace(/\p{Cs}/gu, '\ufffd');
    if (text.length <= limit) {
      return text;
    }
    var last = text.charCodeAt(limit - 1);
    return text.slice(0, last >= 0xd800 && last < 0xdc00 ? limit - 1 : limit);
  };
  var textOf = function (element) {
    return element.innerText || element.textContent;
  };
  // The language goes to the browser as at most 64 bytes of UTF-8: whole
  // characters of the compacted text are kept while they fit.
  var fitUtf8 = function (text, limit) {
    var bytes = 0;
    var end = 0;
    while (end < text.length) {
      var unit = text.charCodeAt(end);
      var pair = unit >= 0xd800 && unit < 0xdc00;
      var size = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
      if (bytes + size > limit) {
        break;
      }
      bytes += size;
      end += pair ? 2 : 1;
    }
    return text.slice(0, end);
  };
  var resolve = function (value) {
    if (!value) {
      return null;
    }
    return attempt(function () {
      return new URL(value, location.href);
    }, null);
  };

  var root = attempt(function () {
    return document.querySelector('main,article,[role="main"]') || document.body ||
        document.documentElement;
  }, null);

  var selection = attempt(function () {
    if (typeof window.getSelection !== 'function') {
      return '';
    }
    var current = window.getSelection();
    return compact(current ? current.toString() : '', 12000);
  }, '');

  var text = attempt(function () {
    return compact(root ? textOf(root) : '', 120000);
  }, '');

  var headings = [];
  attempt(function () {
    var found = document.querySelectorAll('h1,h2,h3');
    for (var i = 0; i < found.length && i < 30; i++) {
      var heading = attempt(function () {
        return compact(textOf(found[i]), 300);
      }, '');
      if (heading) {
        headings.push(heading);
      }
    }
  }, null);

  var description = attempt(function () {
    var meta = document.querySelector('meta[name="description"]');
    return compact(meta ? meta.content : '', 2000);
  }, '');

  var ownHost = attempt(function () {
    return location.hostname;
  }, '');
  var https = attempt(function () {
    return location.protocol === 'https:';
  }, false);
  var thirdPartyHosts = [];
  var knownHosts = {};
  var hasMixedContent = false;
  attempt(function () {
    var resources = document.querySelectorAll('script[src],img[src],iframe[src],link[href]');
    for (var i = 0; i < resources.length; i++) {
      var value = attempt(function () {
        return resources[i].getAttribute('src') || resources[i].getAttribute('href');
      }, '');
      var url = resolve(value);
      if (!url) {
        continue;
      }
      if (https && url.protocol === 'http:') {
        hasMixedContent = true;
      }
      // A host name has at most 253 characters (the browser drops longer
      // ones); a page can still write longer ones.
      var host = url.hostname;
      if (host && host.length <= 253 && host !== ownHost && !knownHosts['.' + host] && thirdPartyHosts.length < 20) {
        knownHosts['.' + host] = true;
        thirdPartyHosts.push(host);
      }
    }
  }, null);

  var searchResults = [];
  attempt(function () {
    var anchors = document.querySelectorAll('a');
    var seen = {};
    for (var i = 0; i < anchors.length && searchResults.length < 12; i++) {
      var result = attempt(function () {
        var anchor = anchors[i];
        var heading = anchor.querySelector('h3');
        if (!heading) {
          return null;
        }
        var url = resolve(anchor.getAttribute('href'));
        if (!url || !/^https?:/i.test(url.href) || seen['.' + url.href]) {
          return null;
        }
        seen['.' + url.href] = true;
        var title = compact(textOf(heading), 500);
        var snippet = null;
        var node = anchor;
        for (var depth = 0; depth < 7 && node; depth++) {
          // Texts of 2400 units or more are no candidates; compacted to one
          // unit more, a text cut short by half a surrogate pair still shows
          // its length.
          var candidate = compact(textOf(node), 2401);
          if (candidate.length > title.length + 28 && candidate.length < 2400 &&
              (snippet === null || candidate.length < snippet.length)) {
            snippet = candidate;
          }
          node = node.parentElement;
        }
        if (snippet === null) {
          snippet = anchor.parentElement ? anchor.parentElement.innerText : '';
        }
        return { title: title, url: compact(url.href, 4096), snippet: compact(snippet, 1400) };
      }, null);
      if (result) {
        searchResults.push(result);
      }
    }
  }, null);

  var count = function (read) {
    return attempt(function () {
      return Number(read()) || 0;
    }, 0);
  };
  var snapshot = {
    title: attempt(function () {
      return compact(document.title, 500);
    }, ''),
    language: attempt(function () {
      return fitUtf8(compact(document.documentElement.lang, 32), 64);
    }, ''),
    selection: selection,
    text: text,
    headings: headings,
    description: description,
    isPdf: attempt(function () {
      return document.contentType === 'application/pdf' ||
          /\.pdf(?:$|[?#])/i.test(location.href);
    }, false),
    linkCount: count(function () {
      return document.links.length;
    }),
    imageCount: count(function () {
      return document.images.length;
    }),
    formCount: count(function () {
      return document.forms.length;
    }),
    passwordFieldCount: count(function () {
      return document.querySelectorAll('input[type=password]').length;
    }),
    thirdPartyHosts: thirdPartyHosts,
    searchResults: searchResults,
    hasMixedContent: hasMixedContent
  };

  if (typeof window.cefQuery === 'function') {
    window.cefQuery({
      request: JSON.stringify({ action: 'deliverPageContext', token: '