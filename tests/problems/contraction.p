%------------------------------------------------------------------------------
% File     : contraction.p
% Domain   : Multiplicative linear logic
% Problem  : Contraction: one a does not give two
% Status   : Non-Theorem
%------------------------------------------------------------------------------
fof(one_a, hypothesis, a).
fof(contraction, conjecture, a * a).
