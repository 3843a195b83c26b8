%------------------------------------------------------------------------------
% File     : currying.p
% Domain   : Multiplicative linear logic
% Problem  : Currying: a map from a pair is a map to a map
% Status   : Theorem
% Comments : Spread over several lines, with comments inside the statement.
%------------------------------------------------------------------------------
fof(currying, conjecture,
    % from a map out of a tensor ...
    ( (a * b) -o c )
    -o
    % ... to a map taking one argument after the other
    ( a -o (b -o c) )
  ).
%------------------------------------------------------------------------------
