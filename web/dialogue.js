// The launcher's dialogue for those who cannot see it or cannot type it:
// the text that the BIOS prints is mirrored, line by line, into a log that
// screen readers announce, and while the last line is a question that names
// its answers ("[Y/N]:", "[1-6]:") a button for each of them presses that
// key on the PC for as long as it is held.

// The answers a question names in brackets at its end: "Y/N" or a range "1-6".
export function answersOf(line) {
  const found = /\[([^\]]+)\]:?\s*$/.exec(line);
  if (!found) return [];
  const range = /^(\d)-(\d)$/.exec(found[1]);
  if (range) {
    const answers = [];
    for (let d = Number(range[1]); d <= Number(range[2]); ++d) answers.push(String(d));
    return answers;
  }
  return found[1].split('/').filter((answer) => /^[A-Z0-9]$/i.test(answer)).map((a) => a.toUpperCase());
}

// The key (KeyboardEvent.code) that types an answer.
function codeOf(answer) {
  return /\d/.test(answer) ? `Digit${answer}` : `Key${answer}`;
}

// `log`: the live region; `answers`: where the buttons go (none where no
// key can be typed); `press(code, down)` sends a key to the PC.
export function dialogue(log, answers, press) {
  let lastLine = '';

  function offerAnswers() {
    if (!answers) return;
    answers.replaceChildren();
    for (const answer of answersOf(lastLine)) {
      const button = document.createElement('button');
      button.textContent = answer;
      button.dataset.answer = answer;
      const code = codeOf(answer);
      let held = false;
      const release = () => {
        if (held) press(code, false);
        held = false;
      };
      button.addEventListener('pointerdown', (event) => {
        event.preventDefault();  // no focus move, no text selection
        button.setPointerCapture(event.pointerId);
        held = true;
        press(code, true);
      });
      button.addEventListener('pointerup', release);
      button.addEventListener('pointercancel', release);
      // Enter or Space on the focused button (reached with Tab): a press and a release.
      button.addEventListener('click', (event) => {
        if (event.detail !== 0) return;  // a pointer's click: pressed above
        press(code, true);
        setTimeout(() => press(code, false), 100);
      });
      answers.append(button);
    }
    answers.hidden = answers.childElementCount === 0;
  }

  return {
    // Text the PC printed: each line into the log; the last one may ask.
    printed(text) {
      for (const line of text.split(/[\r\n]+/)) {
        if (line.trim() === '') continue;
        const p = document.createElement('p');
        p.textContent = line;
        log.append(p);
        lastLine = line;
      }
      offerAnswers();
    },
    // The show runs, or the question was answered: no buttons.
    withdraw() {
      if (lastLine === '') return;
      lastLine = '';
      offerAnswers();
    },
  };
}
