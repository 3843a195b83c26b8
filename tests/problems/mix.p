%------------------------------------------------------------------------------
% File     : mix.p
% Domain   : Multiplicative linear logic
% Problem  : Mix: a tensor does not imply the par of its parts
% Status   : Non-Theorem
% Comments : Derivable only with the mix rule, which MLL lacks.
%------------------------------------------------------------------------------
fof(mix, conjecture, a * b -o a | b).
