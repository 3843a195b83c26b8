%------------------------------------------------------------------------------
% File     : weakening.p
% Domain   : Multiplicative linear logic
% Problem  : Weakening: a resource may not be dropped
% Status   : Non-Theorem
%------------------------------------------------------------------------------
fof(kept, axiom, a).
fof(dropped, axiom, b).
fof(weakening, conjecture, a).
