// Where the view and the plan go while the editor is open, so that both are
// in sight whole in any window: side by side in a landscape window (the view
// at most a little over half the width, the touch pad under it), else one
// above the other (the view and the touch pad in a row, the plan under them
// taking the rest of the height). A switch between the two, one kept small,
// would hide half of what an edit changes; both in sight show the edit and
// its walk at once.
//
// room = { width, height }: the stage's room in CSS pixels; pad = [w, h] of
// the touch pad, or null; chromeAt(width) = the panel's height above and
// below its plan when the panel is that wide. Sizes in whole CSS pixels;
// columns: the stage's two columns (the gap between them kGap).

export const kGap = 8;
const kViewShare = 0.56;     // of the width, side by side
const kStackedView = 0.34;   // of the height, one above the other
const kSmallestPlan = 160;

// [w, h] of the view at most w wide and h high, 4:3 to the pixel.
function viewWithin(w, h) {
  const quarter = Math.max(1, Math.floor(Math.min(w / 4, h / 3)));
  return [4 * quarter, 3 * quarter];
}

export function editingLayout(room, pad, chromeAt) {
  const beside = room.width >= (4 / 3) * room.height;
  const [padW, padH] = pad || [0, 0];
  if (beside) {
    const view = viewWithin(room.width * kViewShare, room.height - (pad ? padH + kGap : 0));
    const planW = Math.floor(room.width - Math.max(view[0], padW) - kGap);
    const planH = Math.max(kSmallestPlan, Math.floor(room.height - chromeAt(planW)));
    return { beside, view, plan: [planW, planH], columns: [room.width - planW - kGap, planW] };
  }
  const view = viewWithin(room.width - (pad ? padW + kGap : 0), room.height * kStackedView);
  const planW = Math.floor(room.width);
  const top = Math.max(view[1], padH) + kGap;
  const planH = Math.max(kSmallestPlan, Math.floor(room.height - top - chromeAt(planW)));
  return { beside, view, plan: [planW, planH], columns: [room.width - padW - kGap, padW] };
}
