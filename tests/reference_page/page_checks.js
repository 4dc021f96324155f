// Run inside the function reference page, after its own script: measures every element
// against the window, then types into the search box and notes which functions stay
// shown. The page runs in a frame of the width under test (a window cannot be made
// narrower than 500 pixels); the answer goes, as JSON, into the element #check-result of
// the page around it.
(function () {
  const result = {viewport: document.documentElement.clientWidth, overflowing: []};
  for (const element of document.body.querySelectorAll('*')) {
    const box = element.getBoundingClientRect();
    if (box.width === 0 && box.height === 0) continue;
    // Outside the window, or holding content wider than itself (a line of a <pre>).
    if (box.left < -0.5 || box.right > result.viewport + 0.5 || element.scrollWidth > element.clientWidth + 1)
      result.overflowing.push(element.tagName.toLowerCase() + (element.id ? '#' + element.id : '') + ' from ' +
                              Math.round(box.left) + ' to ' + Math.round(box.right) + ': ' +
                              element.textContent.slice(0, 60));
  }
  result.scrollWidth = document.documentElement.scrollWidth;

  const search = document.getElementById('search');
  const shown = () => [...document.querySelectorAll('section[id]')]
                          .filter(section => section.offsetParent !== null).map(section => section.id);
  const shownIndex = () => [...document.querySelectorAll('li[data-for]')]
                               .filter(entry => entry.offsetParent !== null).map(entry => entry.dataset.for);
  const type = (text) => {
    search.focus();
    search.value = '';
    search.dispatchEvent(new InputEvent('input', {inputType: 'deleteContentBackward'}));
    for (const character of text) {
      search.value += character;
      search.dispatchEvent(new InputEvent('input', {data: character, inputType: 'insertText'}));
    }
  };
  result.all = shown();
  type('getword');
  result.getword = shown();
  result.getwordIndex = [...new Set(shownIndex())];
  type('fuzzy lookup');
  result.fuzzyLookup = shown();
  type('no such words');
  result.noSuchWords = shown();
  result.nothingSaid = document.getElementById('nothing').offsetParent !== null;
  type('');
  result.afterClearing = shown().length;
  parent.document.getElementById('check-result').textContent = JSON.stringify(result);
})();
